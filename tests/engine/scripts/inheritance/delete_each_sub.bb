; options: !classes
; Delete EachSub deletes every instance of a class and of its subclasses, each after its Delete method, in the
; order EachSub walks them; instances of other classes stay.
Type Animal
    Field name$
    Method Delete()
        Print "bye " + name
    End Method
End Type

Type Dog Extends Animal
End Type

Type Rock
End Type

Function Make.Animal(a.Animal, name$)
    a\name = name
    Return a
End Function

Make(New Dog, "d1")
Make(New Animal, "a")
Make(New Dog, "d2")
Local r.Rock = New Rock
Delete EachSub Dog
Local left.Animal = First Animal
Print "dogs gone " + (First Dog = Null) + ", animal " + left\name
Make(New Dog, "d3")
Delete EachSub Animal
Print (First Animal = Null) + " " + (First Dog = Null) + " " + (First Rock = r)

; expect: bye d1
; expect: bye d2
; expect: dogs gone 1, animal a
; expect: bye a
; expect: bye d3
; expect: 1 1 1
