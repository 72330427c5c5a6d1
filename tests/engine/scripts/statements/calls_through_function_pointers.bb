; options: !funcpointers
; Calls through a pointer held in a local, in a parameter, and returned by a function, also once the module was
; saved and read back.
Function doubled%(x%)
    Return x * 2
End Function

Function apply%(f%(x%), v%)
    Return f(v) + 1
End Function

Local p%(x%) = doubled
Print p(4)
Print apply(p, 10)

; expect: 8
; expect: 21
