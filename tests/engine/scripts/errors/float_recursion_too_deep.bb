; A function of int and float cells only: its locals start at 0.0 on every call, and its frames fill the float stack
; before the context runs out of call frames (400 calls of twelve float cells each).
Function deep#(n%, a#)
    Local b#, c#, d#, e#, f#, g#, h#, i#, j#, k#, l#
    If n = 0 Then Return a + b + l
    b = a + 1.0
    l = b * 2.0
    Return deep(n - 1, a) + b - l * 0.5
End Function
Print "" + deep(0, 1.5) + " " + deep(3, 1.5)
Print "" + deep(400, 0.5)

; expect: 1.5 1.5
; expect error 13: Stack overflow
