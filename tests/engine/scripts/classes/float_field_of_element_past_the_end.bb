; An index past a global object array's end, read for an element's float field, ends the run with the index error on
; the line that reads it.
Type Body
    Field x#
End Type

Dim bodies.Body(2)

Function at#(i%)
    Return bodies(i)\x
End Function

Local b.Body = New Body
b\x = 2.25
bodies(2) = b
Print at(2)
Print at(3)

; expect: 2.25
; expect error 10: Line 10 of file '<string>': Index #1 out of bound, found 3 but should be in [0..2]
