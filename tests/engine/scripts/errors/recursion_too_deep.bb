; Each call takes a frame: 600 nested calls are more than a context holds.
Function r%(n%)
    If n = 0 Then Return 0
    Return r(n - 1) + 1
End Function
Print "" + r(100)
Print "" + r(600)

; expect: 100
; expect error 13: Stack overflow
