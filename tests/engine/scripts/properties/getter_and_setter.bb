; options: !classes !properties
; A property is a getter "get" + name and a setter "set" + name: o\Name reads through the getter and o\Name = v
; writes through the setter from outside the class; inside a method a bare name is read through the getter, but an
; assignment to it declares a new local when names need no declaration (so t\Fahrenheit = 32 changes nothing); a
; subclass overrides an accessor and keeps the property.
Type Thermo
    Field degrees#
    Method getCelsius#()
        Return degrees
    End Method
    Method setCelsius(value#)
        If value < -273 Then value = -273
        degrees = value
    End Method
    Method getFahrenheit%()
        Return degrees * 9 / 5 + 32
    End Method
    Method setFahrenheit(value%)
        Celsius = (value - 32) * 5 / 9.0
    End Method
    Method Report$()
        Return Fahrenheit + "F"
    End Method
End Type

Type RoundThermo Extends Thermo
    Method getCelsius#()
        Return Rounded(degrees)
    End Method
End Type

Function Rounded%(f#)
    Return f
End Function

Local t.Thermo = New Thermo
t\Celsius = 100
Print t\Celsius + " " + t\Fahrenheit + " " + t\Report()
t\Fahrenheit = 32
Print t\Celsius + " " + t\Report()
t\Celsius = -500
Print t\Celsius
Local r.Thermo = New RoundThermo
r\Celsius = 21.4
Print r\Celsius + " " + r\Report()

; expect: 100 212 212F
; expect: 100 212F
; expect: -273
; expect: 21 71F
