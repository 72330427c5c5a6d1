; options: !classes
; Deleting many more objects than are alive gives the deleted blocks to new objects, while everything that may still
; refer to a deleted object keeps reading Null: a field, an array element, a global, a Collectable object's field, a
; weak handle and a local. Live objects keep their fields, and no Collectable object's Delete method runs before the
; main program returns.
Type Node
    Field id%
    Field name$
    Field other.Node
End Type

Type Keeper Extends Collectable
    Field other.Node
    Method Delete()
        Print "keeper deleted"
    End Method
End Type

Global kept.Node, handle$
Dim cells.Node(1)
Dim pool.Node(20000)

Local head.Node = New Node
head\id = 1
head\name = "head"
Local keeper.Keeper = New Keeper
Local a.Node = New Node
head\other = a
kept = a
cells(1) = a
keeper\other = a
Delete a
a = Null
Local b.Node = New Node
handle = ObjectToHandle(b, 0)
Delete b
b = Null
Local c.Node = New Node
Delete c

Local i%, n.Node
For i = 1 To 100000
    n = New Node
    n\id = i
    n\name = "n" + i
    If i Mod 3 = 0 Then n\other = head
    Delete n
Next
; Blocks that deleted objects held are given to live objects after a trace.
For i = 1 To 20000
    pool(i) = New Node
Next
For i = 1 To 20000
    Delete pool(i)
Next
For i = 1 To 20000
    n = New Node
    n\id = 7
    pool(i) = n
Next
Print "" + (head\other = Null) + (kept = Null) + (cells(1) = Null) + (keeper\other = Null)
Print "" + (ObjectFromHandle(handle) = Null) + (c = Null) + (n <> head) + n\id + head\name + head\id
keeper = Null
Print "main ends"

; expect: 1111
; expect: 1117head1
; expect: main ends
; expect: keeper deleted
