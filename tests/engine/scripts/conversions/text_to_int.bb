; A text converts to the int it starts with.
Local s$ = "5x"
Local i% = s
Print "" + (i + 1)

; expect: 6
