; options: !classes
; A main program collects its garbage as it returns: the Delete methods of the collectable objects that nothing
; reaches run first; what a global, a bag or a kept-alive handle holds stays.
Type Node Extends Collectable
    Field name$
    Field other.Node
    Method Delete()
        Print "deleted " + name
    End Method
End Type

Global kept.Node, bag%, handle$

Function Make.Node(name$)
    Local node.Node = New Node
    node\name = name
    Return node
End Function

kept = Make("global")
bag = CreateBag()
AddBagElement bag, Make("bag")
handle = ObjectToHandle(Make("handle"), 1)
ObjectToHandle(Make("weak"), 0)
Local a.Node = Make("cycle")
a\other = a
a = Null
Print "main ends"

; expect: main ends
; expect: deleted cycle
; expect: deleted weak
