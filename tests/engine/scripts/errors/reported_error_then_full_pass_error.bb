; options: !explicit !classes !scoping
; A wrong signature reported while the declarations are read does not end the compilation: the full pass runs, and
; the error it meets later is the one the compilation fails with.
Function f()
    Print undefinedThing
End Function

Type T
    Method ToString%()
    End Method
End Type

; expect error 2: Line 5 of file '<string>': Undeclared variable 'undefinedThing'
