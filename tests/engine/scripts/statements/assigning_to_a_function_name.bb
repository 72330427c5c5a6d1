; options: !funcpointers
; A function's name is no variable: assigning to it makes no code, and the function still runs by that name.
Function doubled%(x%)
    Return x * 2
End Function

doubled = Nop
Print doubled(4)

; expect: 8
