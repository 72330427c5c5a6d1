; A float field of a Null array element, read beside fields of live elements in one statement, ends the run with
; "Object does not exist" on that statement's line.
Type Body
    Field x#
End Type

Dim bodies.Body(2)

Function sum#(i%, j%)
    Return bodies(i)\x + bodies(j)\x
End Function

Local b.Body = New Body
b\x = 1.5
bodies(0) = b
Print sum(0, 0)
Print sum(0, 1)
Print "not reached"

; expect: 3
; expect error 11: Line 10 of file '<string>': Object does not exist
