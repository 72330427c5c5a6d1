Local a% = 1
Local x%
Print "before"
x = a / 0
Print "after"

; expect: before
; expect error 9: Line 4 of file '<string>': Division by zero
