; options: !classes
; Collectable is a root class like Object: its subclasses inherit and override as usual, are Collectable and Object
; by IsA, are not deleted by Delete (the collector reclaims them), and are walked by EachSub Collectable but not by
; EachSub Object.
Type Node Extends Collectable
    Field id%
    Method Label$()
        Return "node " + id
    End Method
End Type

Type Leaf Extends Node
    Method Label$()
        Return "leaf " + id
    End Method
End Type

Type Plain
End Type

Local n.Node = New Node
n\id = 1
Local l.Node = New Leaf
l\id = 2
Local p.Plain = New Plain
Print n\Label() + ", " + l\Label()
Print (l IsA Collectable) + " " + (l IsA Object) + " " + (p IsA Collectable)
Delete n
Print "after delete " + n\id
Local count% = 0
For c.Collectable = EachSub Collectable
    count = count + 1
Next
Local plain% = 0
For o.Object = EachSub Object
    plain = plain + 1
Next
Print count + " collectable, " + plain + " plain"

; expect: node 1, leaf 2
; expect: 1 1 0
; expect: after delete 1
; expect: 2 collectable, 1 plain
