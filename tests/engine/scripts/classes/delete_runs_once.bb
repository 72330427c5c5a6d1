; A Delete method runs exactly once, however often its object is deleted, also when it deletes its own object;
; afterwards the object reads as Null from every variable, field and array element that held it.
Global deletions%

Type Node
    Field name$
    Field other.Node
    Method Delete()
        deletions = deletions + 1
        Print "deleting " + name
        Delete self
    End Method
End Type

Global kept.Node
Dim cells.Node(2)

Local node.Node = New Node
node\name = "n"
Local holder.Node = New Node
holder\name = "holder"
holder\other = node
kept = node
cells(1) = node

Delete node
Delete kept
Delete holder\other
Print "deletions " + deletions
Print "local " + (node = Null)
Print "global " + (kept = Null)
Print "field " + (holder\other = Null)
Print "element " + (cells(1) = Null)
Local front.Node = First Node
Print "list " + front\name + " " + (After front = Null)

; expect: deleting n
; expect: deletions 1
; expect: local 1
; expect: global 1
; expect: field 1
; expect: element 1
; expect: list holder 1
