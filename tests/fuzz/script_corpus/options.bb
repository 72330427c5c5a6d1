ÀLocal op%(a%, b%) = add
x = op(1, 2)
Local v? = 1.5
Assert v > 1 Else "small"
c = GetClassName(GetObjectClass(Null))
Function add%(a%, b%)
  Return a + b
End Function
