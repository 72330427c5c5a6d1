; A text chain onto a global (g = g + a + b) adds its pieces from its left: a piece that reads the global, itself
; or through a called function, reads it as it was before the assignment, a function that changes it in the middle
; is seen in the order of evaluation, and another variable the chain is stored into leaves the global as it was. The
; values are printed once they are all made: a printed text stays held a while.
Global g$ = "gg", h$, m$ = "mm", n% = 5, x# = 0.5

Function readsG$()
    Return "[" + g + "]"
End Function

Function readsAndChangesG$()
    Local r$ = "(" + g + ")"
    g = "changed"
    Return r
End Function

g = g + "x" + g
g = g + "-" + readsG()
g = g + "a" + readsAndChangesG() + "b"
h = g + n + "y"
m = m + n + ";" + x + ";" + h + ";" + 6
Local s$ = "ss"
s = s + m + "|" + g
Print g
Print h
Print m
Print s

; expect: ggxgg-[ggxgg]a(ggxgg-[ggxgg])b
; expect: ggxgg-[ggxgg]a(ggxgg-[ggxgg])b5y
; expect: mm5;0.5;ggxgg-[ggxgg]a(ggxgg-[ggxgg])b5y;6
; expect: ssmm5;0.5;ggxgg-[ggxgg]a(ggxgg-[ggxgg])b5y;6|ggxgg-[ggxgg]a(ggxgg-[ggxgg])b
