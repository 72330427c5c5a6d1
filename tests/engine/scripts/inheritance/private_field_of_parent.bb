; options: !classes !scoping
; A private field belongs to its own class: a subclass's method cannot read it.
Type Base
    Private Field secret%
End Type

Type Derived Extends Base
    Method Peek%()
        Return secret
    End Method
End Type

; expect error 2: Line 9 of file '<string>': Can't access 'private' field 'secret'
