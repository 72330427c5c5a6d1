; An int joined to a text is its decimal text (a minus sign for negative values, no padding), whatever the text it
; joins: empty, short, shared with another variable (which keeps its own), a global or a field.
Type Named
    Field name$
End Type

Local least% = -2147483647 - 1
Print "" + least
Print "x" + 2147483647
Print "w" + 0 + -7
Local single$ = 305
Print single

Local s$ = "k"
Local t$ = s
s = s + 42
Print s + " " + t

Global g$ = "g"
Local kept$ = g
g = g + 1
g = g + 23
Print g + " " + kept

Local item.Named = New Named
item\name = "n"
Local earlier$ = item\name
item\name = item\name + -5
Print item\name + " " + earlier

; Long enough to outgrow its first block several times.
Local chain$, i%
For i = 1 To 30
    chain = chain + i
Next
Print chain

; expect: -2147483648
; expect: x2147483647
; expect: w0-7
; expect: 305
; expect: k42 k
; expect: g123 g
; expect: n-5 n
; expect: 123456789101112131415161718192021222324252627282930
