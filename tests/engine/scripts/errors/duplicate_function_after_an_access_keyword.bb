; options: !scoping
; The declarations are read first and an access keyword at the top level is skipped with the main program, so the
; second function of the same name is reported before the full pass meets the keyword.
Private Function g()
End Function
Function g()
End Function

; expect error 2: Line 6 of file '<string>': Duplicate function name 'g'
