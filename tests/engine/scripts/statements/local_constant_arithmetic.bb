; A local or the top of the stack with a constant applied, compared with a constant for a jump, and elements of
; global arrays at local indexes: ints that wrap, remainders of negative numbers, a remainder by zero that fails,
; float division by zero, NaN compared, and indexes at both ends of an array, all as values and as conditions.
Dim a%(3), f#(2), w$(2)
Local i%, k%, x#, nan#, s$

i = 2147483647
k = -7
Print "" + (i + 1) + " " + (k - 2147483647) + " " + (i * 3) + " " + (k Mod 3) + " " + (k Mod -3) + " " + ((k * 2) Mod 5)
i = -2147483647 - 1
Print "" + (i Mod -1) + " " + (i * -1) + " " + (i - 1)

x = 1.5
Print "" + (x + 0.25) + " " + (x - 2.0) + " " + (x * 4.0) + " " + (x / 0.5) + " " + (x / 0.0)
nan = 0.0 / 0.0
s = ""
If nan = 1.0 Then s = s + "="
If nan < 1.0 Then s = s + "<"
If nan > 1.0 Then s = s + ">"
If nan <> 1.0 Then s = s + "<>"
Print "NaN " + s + " " + (nan >= 1.0) + (nan <= 1.0)

s = ""
For i = -2 To 2
    If i < 0 Then s = s + "n"
    If i >= 1 Then s = s + "p"
    If i = 0 Then s = s + "z"
    If i * 3 + 1 > 3 Then s = s + "!"
Next
Print s

a(0) = 5
a(3) = 8
f(2) = 2.5
w(1) = "b"
k = 3
i = 0
Print "" + a(i) + " " + a(k) + " " + f(k - 1) + " " + w(i + 1) + "|" + w(i) + "|"
k = 4
Print "" + a(k)

; expect: -2147483648 2147483642 2147483645 -1 -1 -4
; expect: 0 -2147483648 2147483647
; expect: 1.75 -0.5 6 3 Infinity
; expect: NaN =< 01
; expect: nnzp!p!
; expect: 5 8 2.5 b||
; expect error 10: Line 40 of file '<string>': Index #1 out of bound, found 4 but should be in [0..3]
