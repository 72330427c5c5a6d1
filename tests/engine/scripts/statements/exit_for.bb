Local i%
For i = 1 To 3
    If i = 2 Then Exit
    Print "" + i
Next

; expect: 1
