; options: !scoping
; The declarations are read first and an access keyword at the top level is skipped with the main program, so the
; EndInner without an Inner is reported before the full pass meets the keyword.
Private Function g()
End Function
EndInner

; expect error 2: Line 6 of file '<string>': Unexpected 'EndInner' statement
