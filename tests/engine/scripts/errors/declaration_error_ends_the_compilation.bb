; options: !explicit !classes !scoping
; A wrong signature reported while the declarations are read ends the compilation: the full pass does not run, so
; the undeclared name it would meet later is never reported.
Function f()
    Print undefinedThing
End Function

Type T
    Method ToString%()
    End Method
End Type

; expect error 2: Line 9 of file '<string>': Invalid signature for T.ToString
