Local x# = 2.5
Print "" + (x * 2) + " " + (x / 0.5)

; expect: 5 5
