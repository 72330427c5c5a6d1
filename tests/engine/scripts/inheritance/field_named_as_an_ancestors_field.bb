; options: !classes
; A type declares no field that an ancestor already has, in any case and of any type: one object would hold two
; fields of one name.
Type A
    Field load%
End Type

Type B Extends A
End Type

Type C Extends B
    Field Load#
End Type

; expect error 2: Line 12 of file '<string>': Duplicate field name 'Load' in type 'C'
