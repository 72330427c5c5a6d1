; options: !classes !properties !explicit
; A bare name assigned inside a method that names no variable, no field and no setter of the class.
Type Gauge
    Field level%
    Method Reset()
        Missing = 0
    End Method
End Type

; expect error 2: Line 6 of file '<string>': Field or property 'Missing' not found in type 'Gauge'
