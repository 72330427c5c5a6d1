; Every form of a For loop's step: up and down, by ints and by floats, a step of zero, a control variable that is
; an int or float global, a local of a function or changed by the body, nested loops, an int that wraps past the
; limit, and a float that becomes NaN (the test up, >=, fails with it; the test down, <=, holds).
Global g%, h#
Local i%, n%, f#, s$, zero#, nan#
nan = zero / zero

For i = 1 To 3
    s = s + i
Next
Print s + " then " + i

s = ""
For i = 3 To -3 Step -2
    s = s + i + ","
Next
Print s + " then " + i

For i = 7 To 9 Step 0
    Print "never"
Next
Print "a zero step keeps " + i

s = ""
For f = 0.0 To 1.0 Step 0.25
    s = s + f + " "
Next
For f = 1.0 To 0.0 Step -0.5
    s = s + f + " "
Next
Print s + "then " + f

s = ""
For g = 1 To 3
    s = s + g
Next
Print "global " + s + " then " + g

s = ""
For h = 0.5 To -0.5 Step -0.5
    s = s + h + " "
Next
Print "float global " + s + "then " + h

s = ""
For i = 1 To 10
    i = i + 2
    s = s + i + ","
Next
Print "changed by the body " + s

s = ""
For i = 2147483645 To 2147483647 Step 2
    s = s + i + ","
    n = n + 1
    If n = 3 Then Exit
Next
Print "wraps " + s

n = 0
For f = 0.0 To 10.0
    n = n + 1
    f = nan
Next
Print "NaN up: " + n + " pass"
n = 0
For f = 10.0 To 0.0 Step -1.0
    n = n + 1
    f = nan
    If n = 3 Then Exit
Next
Print "NaN down: " + n + " passes"

Function table%(rows%, columns%)
    Local r%, c%, sum%
    For r = 1 To rows
        For c = columns To 1 Step -1
            sum = sum + r * c
        Next
    Next
    Return sum
End Function
Print "nested " + table(3, 4)

; expect: 123 then 4
; expect: 3,1,-1,-3, then -5
; expect: a zero step keeps 7
; expect: 0 0.25 0.5 0.75 1 1 0.5 0 then -0.5
; expect: global 123 then 4
; expect: float global 0.5 0 -0.5 then -1
; expect: changed by the body 3,6,9,12,
; expect: wraps 2147483645,2147483647,-2147483647,
; expect: NaN up: 1 pass
; expect: NaN down: 3 passes
; expect: nested 60
