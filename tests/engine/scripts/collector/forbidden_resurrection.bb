; options: !classes
; A Delete method that the collector runs may not store its object where live code would reach it again.
Global saved.Node
Type Node Extends Collectable
    Method Delete()
        Print "deleting"
        saved = Self
    End Method
End Type

Local n.Node = New Node
n = Null
Print "main ends"

; expect: main ends
; expect: deleting
; expect error 1: Line 7 of file '<string>': Attempt to store a garbage object in a global variable (forbidden resurrection)
