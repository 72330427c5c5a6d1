; A float field of a deleted object that an array still holds ends the run with "Object does not exist" on the line
; that reads it, and an index past the array's end with the index error on its line.
Type Body
    Field x#
End Type

Dim bodies.Body(2)

Function at#(i%)
    Return bodies(i)\x
End Function

Local b.Body = New Body
b\x = 0.75
bodies(1) = b
Print at(1)
Delete b
Print at(1)
Print "not reached"

; expect: 0.75
; expect error 11: Line 10 of file '<string>': Object does not exist
