; Elements of two-dimensional arrays of every element type at two local indexes, read and written up to the last
; index of each dimension: an element read and stored back (c(i, j) = c(i, j) + x), elements added up and
; multiplied, at swapped and computed indexes, a float field of an element, a text element compared with a local, a
; one-dimensional element stored from a local and read and stored back, a NaN stored, read and added to, a deleted
; object and a Null element read as Null, and a Dim again with another shape, whose elements start afresh.
Type Body
    Field x#
End Type

Dim n%(2, 3), f#(2, 3), t$(2, 3), o.Body(2, 3), sq%(2, 2), seq%(3)

Function row$(i%, j%)
    Return n(i, j) + " " + f(i, j) + " " + t(i, j) + " " + o(i, j)\x + " " + (o(i, j) = Null)
End Function

Function find%(key$)
    Local i%, j%
    For i = 0 To 2
        For j = 0 To 3
            If t(i, j) = key Then Return i * 10 + j
        Next
    Next
    Return -1
End Function

Local i%, j%, s$ = "a", b.Body, z# = 0.0, sum%
For i = 0 To 2
    For j = 0 To 3
        n(i, j) = i * 10 + j
        f(i, j) = i + j * 0.25
        t(i, j) = s + i + j
        b = New Body
        b\x = i * 4 + j
        o(i, j) = b
    Next
Next
Print row(0, 0) + " | " + row(2, 3) + " | " + row(1, 2) + " | " + row(2, 0) + " | " + row(0, 3)

For i = 0 To 2
    For j = 0 To 3
        n(i, j) = n(i, j) + 100
        f(i, j) = f(i, j) * 2.0
        t(i, j) = t(i, j) + "!"
    Next
Next
Print row(2, 3) + " | " + row(1, 1)
Print "" + find("a12!") + " " + find("a00!") + " " + find("a23!") + " " + find("a12")

Local total%, s2#
For i = 0 To 2
    For j = 1 To 3
        total = total + n(i, j)
        s2 = s2 + f(i, j) * f(j - 1, i)
        s2 = s2 + f(i, j - 1)
    Next
Next
Print "" + total + " " + s2

For i = 1 To 2
    For j = 1 To 3
        sum = sum + n(i - 1, j) * n(i, j - 1)
    Next
Next
For i = 0 To 2
    For j = 0 To 2
        sq(i, j) = i * 3 + j
    Next
Next
For i = 0 To 2
    For j = i + 1 To 2
        sq(j, i) = sq(j, i) + sq(i, j) * 10
    Next
Next
Print "" + sum + " " + sq(1, 0) + " " + sq(2, 1) + " " + sq(0, 2)

For i = 0 To 3
    j = i * i
    seq(i) = j
    seq(i) = seq(i) + j + i
Next
Print "" + seq(0) + " " + seq(1) + " " + seq(3)

i = 1
j = 2
f(i, j) = z / z
Print f(1, 2) + " " + f(i, j) + " " + (f(i, j) = 1.0) + (f(i, j) <> 1.0) + (f(i, j) < 0.0) + (f(i, j) > 0.0)
f(i, j) = f(i, j) + 1.0
s2 = 1.0
s2 = s2 + f(i, j)
Print f(i, j) + " " + s2 + " " + (2.0 * f(i, j))

Delete o(i, i)
o(2, 3) = Null
Print "" + (o(i, i) = Null) + (o(2, 3) = Null) + (o(i, j) = Null)
o(i, j) = o(i, i)
Print "" + (o(1, 2) = Null)

Dim n%(3, 1)
i = 3
j = 1
Print "" + n(i, j) + " " + ArraySize(n, 0) + " x " + ArraySize(n, 1)
n(i, j) = n(i, j) + 7
Print n(3, 1)

; expect: 0 0 a00 0 0 | 23 2.75 a23 11 0 | 12 1.5 a12 6 0 | 20 2 a20 8 0 | 3 0.75 a03 3 0
; expect: 123 5.5 a23! 11 0 | 111 2.5 a11! 5 0
; expect: 12 0 23 -1
; expect: 1008 102
; expect: 74626 13 57 2
; expect: 0 3 21
; expect: NaN NaN 1010
; expect: NaN NaN NaN
; expect: 110
; expect: 1
; expect: 0 4 x 2
; expect: 7
