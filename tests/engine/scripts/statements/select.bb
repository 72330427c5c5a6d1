Local n% = 3
Select n
Case 1
    Print "one"
Case 3
    Print "three"
Default
    Print "other"
End Select

; expect: three
