; options: !classes !properties !explicit
; With declarations required, a bare name assigned inside a method that is neither a variable nor a field is the
; property written through the setter on Self; a field of that name is written directly.
Type Thermo
    Field degrees#
    Method getCelsius#()
        Return degrees
    End Method
    Method setCelsius(value#)
        degrees = value
    End Method
    Method setFahrenheit(value%)
        Celsius = (value - 32) * 5 / 9.0
    End Method
End Type

Local t.Thermo = New Thermo
t\Fahrenheit = 212
Print t\Celsius

; expect: 100
