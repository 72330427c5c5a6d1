; A type word after a colon needs the alternative syntax: the scanner reports it and skips the word, and the name
; left before it is not taken for a call.
a:Integer = 1

; expect error 2: Line 3 of file '<string>': 'Int' keyword requires option 'altSyntax'
