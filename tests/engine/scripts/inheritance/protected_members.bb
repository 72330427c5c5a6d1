; options: !classes !scoping
; Protected members are reached from the class's own methods and from its subclasses' (also through Super);
; friendly members, the default under scoping, from anywhere in the module.
Type Base
    Protected Field shared%
    Field open%
    Method New()
        shared = 2
        open = 3
    End Method
    Protected Method Doubled%()
        Return shared * 2
    End Method
End Type

Type Derived Extends Base
    Protected Method Doubled%()
        Return Super\Doubled() + 1
    End Method
    Method Show$()
        Return shared + " " + Doubled()
    End Method
End Type

Local d.Derived = New Derived
Print d\Show() + " " + d\open

; expect: 2 5 3
