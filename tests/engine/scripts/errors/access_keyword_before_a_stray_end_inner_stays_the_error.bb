; options: !scoping
; An access keyword on a function is reported while the declarations are read, and the declaration ends the
; compilation with it: the EndInner without an Inner below is never reached.
Private Function g()
End Function
EndInner

; expect error 2: Line 4 of file '<string>': 'Private' access specifier used on a function instead of a method
