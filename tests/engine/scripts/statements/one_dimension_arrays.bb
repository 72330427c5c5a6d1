; Elements of one-dimensional arrays of ints, floats and texts, read and written up to the last index; a text
; stored in an element stays as it was when the variable it came from changes; texts compare by their bytes.
Dim n%(3), f#(3), t$(3)
Local i%, s$ = "b"
For i = 0 To 3
    n(i) = i * 10
    f(i) = i * 0.5
    t(i) = s
    s = s + i
Next
Print "" + n(0) + " " + n(3) + " " + f(1) + " " + f(3) + " " + t(0) + " " + t(3)
t(0) = t(0) + "!"
Print t(0) + " " + t(1) + " " + (t(1) = "b0") + " " + (t(2) = t(1)) + " " + (t(2) > t(1)) + " " + (t(1) < "b")
Print "" + (t(3) = "b012") + " " + (t(3) <> s) + " " + (s > t(3)) + " " + ("" < t(0)) + " " + ("a" >= t(0))

; expect: 0 30 0.5 1.5 b b012
; expect: b! b0 1 0 1 0
; expect: 1 1 1 1 0
