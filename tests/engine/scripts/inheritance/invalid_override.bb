; options: !classes
; An override must keep the signature of the method it overrides.
Type A
    Method m%(x%)
        Return x
    End Method
End Type

Type B Extends A
    Method m%(x#)
        Return 1
    End Method
End Type

; expect error 2: Line 10 of file '<string>': Invalid override: method 'm' has a different signature in 'B' and 'A'
