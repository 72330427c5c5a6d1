; Objects read from a global array at a local index, and float fields of such elements: read, combined, compared
; (a NaN field too), swapped in the array, and beside elements that are Null, deleted or past the array's end, whose
; reads end the run with the usual errors on their own lines (the files after this one).
Type Body
    Field x#, y#
    Field id%
End Type

Dim bodies.Body(3)

Function ordered$()
    Local i%, j%, e.Body, s$
    For i = 0 To 1
        For j = i + 1 To 2
            If bodies(j)\x < bodies(i)\x Then
                e = bodies(i)
                bodies(i) = bodies(j)
                bodies(j) = e
            EndIf
        Next
    Next
    For i = 0 To 2
        e = bodies(i)
        s = s + e\id + ":" + bodies(i)\x + " "
    Next
    Return s
End Function

Function nanTests$()
    Local i% = 1, s$
    If bodies(i)\y < 1.0 Then s = s + "lt "
    If bodies(i)\y >= 1.0 Then s = s + "ge "
    If bodies(i)\y = bodies(i)\y Then s = s + "eq"
    If bodies(i)\y <> bodies(i)\y Then s = s + "ne"
    Return s
End Function

Local i%, b.Body, zero#
For i = 0 To 2
    b = New Body
    b\id = i
    b\x = 3.5 - i * 1.5
    b\y = i * 0.25
    bodies(i) = b
Next
Print ordered()
i = 0
Print bodies(i)\x - bodies(i + 1)\x + bodies(2)\y
i = 3
If bodies(i) = Null Then Print "null element"
b = New Body
bodies(i) = b
Delete b
If bodies(i) = Null And bodies(3) = Null Then Print "deleted element"
i = 1
b = bodies(i)
b\y = zero / zero
Print nanTests()

; expect: 2:0.5 1:2 0:3.5 
; expect: -1.5
; expect: null element
; expect: deleted element
; expect: lt eq
