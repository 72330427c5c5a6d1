; options: !classes !scoping !properties
; The getter and the setter of a property have one access level.
Type Crate
    Field size%
    Public Method getSize%()
        Return size
    End Method
    Private Method setSize(value%)
        size = value
    End Method
End Type

; expect error 2: Line 8 of file '<string>': Protection level mismatch for getter and setter of property 'Size'
