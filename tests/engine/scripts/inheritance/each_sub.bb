; options: !classes
; For ... EachSub visits a class's own instances, then those of each direct subclass (in the order the module
; numbers its classes) with their own subclasses first: here types declared out of order, three deep. EachSub
; Object reaches every class; Each stays on the class's own list.
Type Puppy Extends Dog
End Type

Type Dog Extends Animal
End Type

Type Cat Extends Animal
End Type

Type Animal
    Field name$
End Type

Function Make(a.Animal, name$)
    a\name = name
End Function

Function Walk$(kind$)
    Local line$ = kind + ":"
    Select kind
        Case "animal"
            For a.Animal = EachSub Animal
                line = line + " " + a\name
            Next
        Case "dog"
            For d.Dog = EachSub Dog
                line = line + " " + d\name
            Next
        Case "puppy"
            For p.Puppy = EachSub Puppy
                line = line + " " + p\name
            Next
        Case "each"
            For e.Animal = Each Animal
                line = line + " " + e\name
            Next
        Case "object"
            Local n% = 0
            For o.Object = EachSub Object
                n = n + 1
            Next
            line = line + " " + n
    End Select
    Return line
End Function

Make(New Cat, "tom")
Make(New Puppy, "rex")
Make(New Animal, "generic")
Make(New Dog, "fido")
Make(New Cat, "kit")
Make(New Puppy, "bit")
Print Walk("animal")
Print Walk("dog")
Print Walk("puppy")
Print Walk("each")
Print Walk("object")

; expect: animal: generic fido rex bit tom kit
; expect: dog: fido rex bit
; expect: puppy: rex bit
; expect: each: generic
; expect: object: 6
