; A float field of a deleted object that a two-dimensional array still holds, read at two local indexes, ends the
; run with "Object does not exist" on the line that reads it.
Type Body
    Field x#
End Type

Dim bodies.Body(2, 2)

Function at#(i%, j%)
    Return bodies(i, j)\x
End Function

Local b.Body = New Body
b\x = 0.75
bodies(1, 2) = b
Print at(1, 2)
Delete b
Print at(1, 2)
Print "not reached"

; expect: 0.75
; expect error 11: Line 10 of file '<string>': Object does not exist
