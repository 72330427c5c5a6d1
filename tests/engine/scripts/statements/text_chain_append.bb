; A text chain onto the variable it assigns appends to it; a text shared with another variable stays as it was,
; and a function that changes the variable while the chain runs is seen as the order of evaluation says.
Global g$ = "x"
Function change$()
    g = "changed"
    Return "!"
End Function

Local s$ = "a"
Local t$ = s
s = s + 1 + "b"
Print s
Print t
g = g + change() + "?"
Print g
Local i%
For i = 1 To 3
    s = s + i + ","
Next
Print s

; expect: a1b
; expect: a
; expect: x!?
; expect: a1b1,2,3,
