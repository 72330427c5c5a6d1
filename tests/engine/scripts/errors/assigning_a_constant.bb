; A constant is never stored: assigning it, or counting with it in a For loop, does not compile.
Const Limit = 10
For i = 1 To 3
    Limit = Limit + i
Next

; expect error 2: Line 4 of file '<string>': Constant 'Limit' cannot be assigned
