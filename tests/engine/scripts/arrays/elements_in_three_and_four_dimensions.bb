; Elements of three- and four-dimensional global arrays of ints, floats, texts and objects at local indexes and at
; locals plus or minus a constant: written, read, read and stored back, and taken at once by what follows them (an
; int added, a float added or multiplied, a text compared with a local, an object compared or its float field read).
Type P
    Field x#
End Type

Dim n%(2, 3, 4), f#(2, 3, 4), t$(1, 2, 3), o.P(1, 1, 2), q%(1, 2, 1, 2)
Local i%, j%, k%, l%, s%, x#, y#, w$, p.P, count%, wrong%

For k = 0 To 4
    For j = 0 To 3
        For i = 0 To 2
            n(i, j, k) = i + j * 10 + k * 100
            f(i, j, k) = i * 0.5 + j + k * 4.0
        Next
    Next
Next
For k = 0 To 4
    For j = 0 To 3
        For i = 0 To 2
            s = s + n(i, j, k)
            x = x + f(i, j, k)
            y = 2.0 * f(i, j, k)
            If y <> i + j * 2 + k * 8 Then wrong = wrong + 1
        Next
    Next
Next
i = 1
j = 2
k = 3
Print "ints " + s + " " + n(i + 1, j - 1, k + 1) + " " + n(i - 1, j + 1, k - 3) + " floats " + x + " " + f(i, j, k - 1) + " " + wrong

For k = 0 To 4
    For j = 0 To 3
        For i = 0 To 2
            n(i, j, k) = n(i, j, k) + 1
            f(i, j, k) = f(i, j, k) * 2.0
        Next
    Next
Next
s = 0
x = 0
For k = 0 To 4
    For j = 0 To 3
        For i = 0 To 2
            s = s + n(i, j, k)
            x = x + f(i, j, k)
        Next
    Next
Next
Print "stored back " + s + " " + x

For k = 0 To 3
    For j = 0 To 2
        For i = 0 To 1
            t(i, j, k) = "t" + i + j + k
        Next
    Next
Next
w = "t012"
count = 0
For k = 0 To 3
    For j = 0 To 2
        For i = 0 To 1
            If t(i, j, k) = w Then count = count + 1
            If t(i, j, k) <> w Then count = count + 100
        Next
    Next
Next
i = 1
k = 2
t(i, 0, k) = t(i, 0, k) + "!"
Print "texts " + count + " " + t(i, 0, k) + " " + t(i - 1, 2, k + 1)

For k = 0 To 2
    For j = 0 To 1
        For i = 0 To 1
            p = New P
            p\x = i + 2 * j + 4 * k
            o(i, j, k) = p
        Next
    Next
Next
x = 0
count = 0
For k = 0 To 2
    For j = 0 To 1
        For i = 0 To 1
            x = x + o(i, j, k)\x
            If o(i, j, k) = p Then count = count + 1
        Next
    Next
Next
i = 1
k = 2
Delete o(i, 0, k)
p = o(i, 0, k)
Print "objects " + x + " " + count + " " + (p = Null) + " " + o(i, 1, k - 1)\x

For l = 0 To 2
    For k = 0 To 1
        For j = 0 To 2
            For i = 0 To 1
                q(i, j, k, l) = i + 2 * j + 6 * k + 12 * l
            Next
        Next
    Next
Next
wrong = 0
For i = 0 To 1
    For j = 0 To 2
        For k = 0 To 1
            For l = 0 To 2
                If q(i, j, k, l) <> i + 2 * j + 6 * k + 12 * l Then wrong = wrong + 1
            Next
        Next
    Next
Next
i = 1
j = 2
k = 1
l = 2
s = 7
q(i, j, k, l) = s
Print "four " + wrong + " " + q(i, j, k, l) + " " + q(i - 1, j - 1, k, l - 2) + " " + q(0, 0, 0, 0)

; expect: ints 12960 412 30 floats 600 10.5 0
; expect: stored back 13020 1200
; expect: texts 2301 t102! t023
; expect: objects 66 1 1 7
; expect: four 0 7 8 0
