; No instruction multiplies, divides or takes the remainder of texts: such an expression does not compile.
Local x$, i%
For i = 1 To 10000 : x$ = "3" * 2 : Next

; expect error 2: Line 3 of file '<string>': This operator cannot be applied to strings
