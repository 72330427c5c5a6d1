; options: !classes
; New runs the constructors from the top-most ancestor down, Delete the destructors from the object's class up;
; a class without its own constructor or destructor runs its ancestors'.
Type Grand
    Method New()
        Print "new grand"
    End Method
    Method Delete()
        Print "delete grand"
    End Method
End Type

Type Parent Extends Grand
    Method New()
        Print "new parent"
    End Method
    Method Delete()
        Print "delete parent"
    End Method
End Type

Type Child Extends Parent
    Method New()
        Print "new child"
    End Method
    Method Delete()
        Print "delete child"
    End Method
End Type

Type Leaf Extends Child
End Type

Local c.Child = New Child
Delete c
Print "leaf"
Local l.Leaf = New Leaf
Delete l
Print "done " + (First Child = Null) + (First Leaf = Null)

; expect: new grand
; expect: new parent
; expect: new child
; expect: delete child
; expect: delete parent
; expect: delete grand
; expect: leaf
; expect: new grand
; expect: new parent
; expect: new child
; expect: delete child
; expect: delete parent
; expect: delete grand
; expect: done 11
