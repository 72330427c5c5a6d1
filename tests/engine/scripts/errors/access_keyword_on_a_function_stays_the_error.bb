; options: !explicit !classes !scoping
; An access keyword on a function is reported and the parse goes on, but only to the next node: the bad conversion
; further down is never reached.
Private Function f()
End Function
Local o.T2 = 1
Type T2
    Field a%
End Type

; expect error 2: Line 4 of file '<string>': 'Private' access specifier used on a function instead of a method
