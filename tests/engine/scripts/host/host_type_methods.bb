; A method of a host type takes its receiver's handle after its arguments; the host answers on the int stack.
Local b.Box = Wrap(5)
Print "scaled " + b\Scaled(3)
Print "twice " + Twice(b\Scaled(2) + 1)

; expect: scaled 15
; expect: twice 22
