Local i%
Repeat
    i = i + 1
Until i >= 5
Print "" + i

; expect: 5
