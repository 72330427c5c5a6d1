; options: !funcpointers
; A built-in command of the engine has no function pointer: taking one does not compile, whatever script function
; shares its number.
Function times100%(a%)
    Return a * 100
End Function

Local p%(a%) = GetListSize
Print p(5)

; expect error 2: Line 8 of file '<string>': Cannot get function pointer of native function ('GetListSize')
