; IsA and As test an object's class; Null is of no class. Compare without a Compare method orders objects by
; reference, Clone without a Clone method gives Null.
Type Cat
    Field name$
End Type

Type Dog
    Field name$
End Type

Function Describe$(o.Object)
    Local cat.Cat = o As Cat, dog.Dog = o As Dog
    If o IsA Cat Then Return "cat " + cat\name
    If o IsA Dog Then Return "dog " + dog\name
    Return "nothing"
End Function

Local tom.Cat = New Cat
tom\name = "tom"
Local rex.Dog = New Dog
rex\name = "rex"
Print Describe(tom)
Print Describe(rex)
Print Describe(Null)
Print ((rex As Cat) = Null) + " " + (Null IsA Cat)

Local other.Cat = New Cat
Print (tom\Compare(tom) = 0) + " " + (tom\Compare(other) = -other\Compare(tom)) + " " + (tom\Compare(other) <> 0)
Print tom\Clone() = Null

; expect: cat tom
; expect: dog rex
; expect: nothing
; expect: 1 0
; expect: 1 1 1
; expect: 1
