Const KRL_MAIN_CMD_SET_DEF_$ = ".set ~q2961~q~n"+..
	"!explicit~n"+..
	"!classes~n"+..
	"!altsyntax~n"+..
	"Function ACos#(#)~n"+..
	"Function Asc%($)~n"+..
	"Function ASin#(#)~n"+..
	"Function ATan#(#)~n"+..
	"Function ATan2#(#,#)~n"+..
	"Function Bin$(%)~n"+..
	"Function Ceil#(#)~n"+..
	"Function Chr$(%)~n"+..
	"Function Cls()~n"+..
	"Function Confirm%($,%)~n"+..
	"Function Cos#(#)~n"+..
	"Function drawImage(:TImage,%,%)~n"+..
	"Function DrawLine(#,#,#,#,%)~n"+..
	"Function drawMapAtHere(%,%,%,%,%,%)~n"+..
	"Function DrawOval(#,#,#,#)~n"+..
	"Function DrawRect(#,#,#,#)~n"+..
	"Function drawSystemMapHere(:system,%,%,%,%,%,%,%)~n"+..
	"Function DrawText($,#,#)~n"+..
	"Function Exp#(#)~n"+..
	"Function Flip(%)~n"+..
	"Function Floor#(#)~n"+..
	"Function FlushKeys()~n"+..
	"Function FlushMouse()~n"+..
	"Function getSystemFromName:system($)~n"+..
	"Function Graphics(%,%,%,%,%)~n"+..
	"Function GraphicsDepth%()~n"+..
	"Function GraphicsHeight%()~n"+..
	"Function GraphicsWidth%()~n"+..
	"Function Hex$(%)~n"+..
	"Function HideMouse()~n"+..
	"Function Instr%($,$,%)~n"+..
	"Function KeyDown%(%)~n"+..
	"Function KeyHit%(%)~n"+..
	"Function Left$($,%)~n"+..
	"Function Len%($)~n"+..
	"Function Loadimage:TImage($)~n"+..
	"Function Log#(#)~n"+..
	"Function Log10#(#)~n"+..
	"Function Lower$($)~n"+..
	"Function LSet$($,%)~n"+..
	"Function Mid$($,%,%)~n"+..
	"Function MilliSecs%()~n"+..
	"Function MouseDown%(%)~n"+..
	"Function MouseHit%(%)~n"+..
	"Function MouseX%()~n"+..
	"Function MouseY%()~n"+..
	"Function MouseZ%()~n"+..
	"Function MoveMouse(%,%)~n"+..
	"Function Notify($,%)~n"+..
	"Function Plot(%,%)~n"+..
	"Function Print($)~n"+..
	"Function qButton(%,%,%,%,$,%,%,%,%)~n"+..
	"Function Rand%(%,%)~n"+..
	"Function Replace$($,$,$)~n"+..
	"Function Right$($,%)~n"+..
	"Function Rnd#(#,#)~n"+..
	"Function RndSeed%()~n"+..
	"Function RSet$($,%)~n"+..
	"Function SeedRnd(%)~n"+..
	"Function setAlpha(#)~n"+..
	"Function SetClsColor(%,%,%)~n"+..
	"Function SetColor(%,%,%)~n"+..
	"Function SetOrigin(#,#)~n"+..
	"Function setRotation(#)~n"+..
	"Function setScale(#,#)~n"+..
	"Function ShowMouse()~n"+..
	"Function Sin#(#)~n"+..
	"Function Sqr#(#)~n"+..
	"Function Tan#(#)~n"+..
	"Function TextWidth%($)~n"+..
	"Function Trim$($)~n"+..
	"Function Upper$($)~n"+..
	"Function WaitKey%()~n"+..
	"Function WaitMouse%()~n"+..
	"Type system~n"+..
	"End Type~n"+..
	"Type TImage~n"+..
	"End Type~n"+..
	"Global ALIGN_CENTRE%~n"+..
	"Global ALIGN_LEFT%~n"+..
	"Global ALIGN_RIGHT%~n"+..
	"Global GRAPHICS_ACCUMBUFFER%~n"+..
	"Global GRAPHICS_ALPHABUFFER%~n"+..
	"Global GRAPHICS_BACKBUFFER%~n"+..
	"Global GRAPHICS_DEPTHBUFFER%~n"+..
	"Global GRAPHICS_STENCILBUFFER%~n"+..
	"Global KEY_1%~n"+..
	"Global KEY_2%~n"+..
	"Global KEY_3%~n"+..
	"Global KEY_DOWN%~n"+..
	"Global KEY_ESCAPE%~n"+..
	"Global KEY_LEFT%~n"+..
	"Global KEY_RIGHT%~n"+..
	"Global KEY_SPACE%~n"+..
	"Global KEY_UP%~n"+..
	"Global KRL_GAME_HEIGHT%~n"+..
	"Global KRL_GAME_WIDTH%~n"+..
	"Global KRL_ORIGIN_X%~n"+..
	"Global KRL_ORIGIN_Y%~n"+..
	""
Const KRL_INVALID_INT_SESSION% = 0

Global KRL_gMainCmdSet_% = 0
Global KRL_gInteractiveSessionCounter% = 0
Global KRL_TempModuleCounter% = 0

Type KRL_TInteractiveSession


	Field hModule%

	Field hContext%

	Field hCmdSet%

	Field tmpModuleName1$

	Field tmpModuleName2$

	Field mainProgCode$

End Type



Function KRL_Invoke%(withTimeOut% = False)
	Local sparam2$
	Local sparam4$
	Local iparam8%
	Local sparam1$
	Local iparam6%
	Local iparam7%
	Local iparam3%
	Local iparam5%
	Local fparam2#
	Local fparam3#
	Local iparam4%
	Local iparam2%
	Local iparam1%
	Local iparam0%
	Local fparam1#
	Local sparam0$
	Local fparam0#
	Local global_var_id%
	Local hnd2%
	Local hnd%
	Local type_id%
	Local tmp_TImage:TImage
	Local tmp_system:system
	Local type_n_field_id%
	Local ret%
	Repeat 
		If withTimeOut% Then
			ret% = KRL_RunWithTimeOut()
		Else
			ret% = KRL_Run()
		End If
		Select ret%
			Case 0
				KRL_FlushDebugLog()
				Return 1
			Case 1
				' If with time out, return special code '-1' to say we have yielded,
				If withTimeOut% Then
					Return -1
				Else
					Return 0
				End If

			Case 30
				KRL_PushInt(KRL_OnDebugStep())

				' Handling of the types of the main appplication
				' (the types of the modules are handled in a different, more efficent, way
			Case 2
				type_n_field_id% = KRL_PopInt()
				Select type_n_field_id% Shr 16
					Case 0
						tmp_system = system(KRL_Hnd2RealObj_(KRL_PopInt()))
						If tmp_system = Null Then
							KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
							Return 0
						End If
					Case 1
						tmp_TImage = TImage(KRL_Hnd2RealObj_(KRL_PopInt()))
						If tmp_TImage = Null Then
							KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
							Return 0
						End If
					Default 
						KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error : unknown exposed type or field, the invoker seems to be out of sync with the '2961' command set")
						Return 0
				End Select
				Select type_n_field_id%
					Default 
						KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the '2961' command set")
						Return 0
				End Select
			Case 3
				type_n_field_id% = KRL_PopInt()
				Select type_n_field_id% Shr 16
					Case 0
						tmp_system = system(KRL_Hnd2RealObj_(KRL_PopInt()))
						If tmp_system = Null Then
							KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
							Return 0
						End If
					Case 1
						tmp_TImage = TImage(KRL_Hnd2RealObj_(KRL_PopInt()))
						If tmp_TImage = Null Then
							KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
							Return 0
						End If
					Default 
						KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error : unknown exposed type or field, the invoker seems to be out of sync with the '2961' command set")
						Return 0
				End Select
				Select type_n_field_id%
					Default 
						KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the '2961' command set")
						Return 0
				End Select
			Case 4
				type_id% = KRL_PopInt()
				KRL_PushInt(KRL_TContext.gCurrent_.First_Hnd_(type_id%))
			Case 32
				type_id% = KRL_PopInt()
				KRL_PushInt(KRL_TContext.gCurrent_.FirstRec_Hnd_(type_id%))
			Case 5
				type_id% = KRL_PopInt()
				KRL_PushInt(KRL_TContext.gCurrent_.Last_Hnd_(type_id%))
			Case 33
				type_id% = KRL_PopInt()
				KRL_PushInt(KRL_TContext.gCurrent_.LastRec_Hnd_(type_id%))
			Case 6
				type_id% = KRL_PopInt()
				hnd% = KRL_PopInt()
				If hnd% = 0 Then
					KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
					Return 0
				End If
				KRL_PushInt(KRL_TContext.gCurrent_.Before_Hnd_(hnd%, type_id%))
			Case 34
				type_id% = KRL_PopInt()
				hnd% = KRL_PopInt()
				If hnd% = 0 Then
					KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
					Return 0
				End If
				KRL_PushInt(KRL_TContext.gCurrent_.BeforeRec_Hnd_(hnd%, type_id%))
			Case 7
				type_id% = KRL_PopInt()
				hnd% = KRL_PopInt()
				If hnd% = 0 Then
					KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
					Return 0
				End If
				KRL_PushInt(KRL_TContext.gCurrent_.After_Hnd_(hnd%, type_id%))
			Case 35
				type_id% = KRL_PopInt()
				hnd% = KRL_PopInt()
				If hnd% = 0 Then
					KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
					Return 0
				End If
				KRL_PushInt(KRL_TContext.gCurrent_.AfterRec_Hnd_(hnd%, type_id%))
			Case 8
				type_id% = KRL_PopInt()
				Select type_id%
					Case 0
						KRL_PushInt(KRL_TContext.gCurrent_.RegisterObject_(New system, type_id%))
					Case 1
						KRL_PushInt(KRL_TContext.gCurrent_.RegisterObject_(New TImage, type_id%))
					Default 
						KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the '2961' command set")
						Return 0
				End Select
			Case 9
				type_id% = KRL_PopInt()
				hnd% = KRL_PopInt()
				KRL_TContext.gCurrent_.UnregisterObject_(hnd%)
			Case 10
				type_id% = KRL_PopInt()
				KRL_TContext.gCurrent_.ReleaseAllHostAppObjectsOfType_(type_id%)
			Case 11
				type_id% = KRL_PopInt()
				hnd% = KRL_PopInt()
				KRL_PushString(KRL_TContext.gCurrent_.HostAppObj2String_Hnd_(hnd%))
			Case 12
				type_id% = KRL_PopInt()
				hnd2% = KRL_PopInt()
				hnd% = KRL_PopInt()
				KRL_TContext.gCurrent_.InsertBefore_Hnd_(hnd%, hnd2%)
			Case 13
				type_id% = KRL_PopInt()
				hnd2% = KRL_PopInt()
				hnd% = KRL_PopInt()
				KRL_TContext.gCurrent_.InsertAfter_Hnd_(hnd%, hnd2%)
				' End of handling of main app types
				' Handling of the global variables of the main appplication
				' (the global variables of the modules are handled in a different, more efficent, way)
			Case 20
				global_var_id% = KRL_PopInt()
				Select global_var_id%
					Case 0
						KRL_PushInt(ALIGN_CENTRE%)
					Case 1
						KRL_PushInt(ALIGN_LEFT%)
					Case 2
						KRL_PushInt(ALIGN_RIGHT%)
					Case 3
						KRL_PushInt(GRAPHICS_ACCUMBUFFER%)
					Case 4
						KRL_PushInt(GRAPHICS_ALPHABUFFER%)
					Case 5
						KRL_PushInt(GRAPHICS_BACKBUFFER%)
					Case 6
						KRL_PushInt(GRAPHICS_DEPTHBUFFER%)
					Case 7
						KRL_PushInt(GRAPHICS_STENCILBUFFER%)
					Case 8
						KRL_PushInt(KEY_1%)
					Case 9
						KRL_PushInt(KEY_2%)
					Case 10
						KRL_PushInt(KEY_3%)
					Case 11
						KRL_PushInt(KEY_DOWN%)
					Case 12
						KRL_PushInt(KEY_ESCAPE%)
					Case 13
						KRL_PushInt(KEY_LEFT%)
					Case 14
						KRL_PushInt(KEY_RIGHT%)
					Case 15
						KRL_PushInt(KEY_SPACE%)
					Case 16
						KRL_PushInt(KEY_UP%)
					Case 17
						KRL_PushInt(KRL_GAME_HEIGHT%)
					Case 18
						KRL_PushInt(KRL_GAME_WIDTH%)
					Case 19
						KRL_PushInt(KRL_ORIGIN_X%)
					Case 20
						KRL_PushInt(KRL_ORIGIN_Y%)
					Default 
						KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the '2961' command set")
						Return 0
				End Select
			Case 21
				global_var_id% = KRL_PopInt()
				Select global_var_id%
					Case 0
						ALIGN_CENTRE% = KRL_PopInt()
					Case 1
						ALIGN_LEFT% = KRL_PopInt()
					Case 2
						ALIGN_RIGHT% = KRL_PopInt()
					Case 3
						GRAPHICS_ACCUMBUFFER% = KRL_PopInt()
					Case 4
						GRAPHICS_ALPHABUFFER% = KRL_PopInt()
					Case 5
						GRAPHICS_BACKBUFFER% = KRL_PopInt()
					Case 6
						GRAPHICS_DEPTHBUFFER% = KRL_PopInt()
					Case 7
						GRAPHICS_STENCILBUFFER% = KRL_PopInt()
					Case 8
						KEY_1% = KRL_PopInt()
					Case 9
						KEY_2% = KRL_PopInt()
					Case 10
						KEY_3% = KRL_PopInt()
					Case 11
						KEY_DOWN% = KRL_PopInt()
					Case 12
						KEY_ESCAPE% = KRL_PopInt()
					Case 13
						KEY_LEFT% = KRL_PopInt()
					Case 14
						KEY_RIGHT% = KRL_PopInt()
					Case 15
						KEY_SPACE% = KRL_PopInt()
					Case 16
						KEY_UP% = KRL_PopInt()
					Case 17
						KRL_GAME_HEIGHT% = KRL_PopInt()
					Case 18
						KRL_GAME_WIDTH% = KRL_PopInt()
					Case 19
						KRL_ORIGIN_X% = KRL_PopInt()
					Case 20
						KRL_ORIGIN_Y% = KRL_PopInt()
					Default 
						KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the '2961' command set")
						Return 0
				End Select
			Case 22
				global_var_id% = KRL_PopInt()
				Select global_var_id%
					Default 
						KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the '2961' command set")
						Return 0
				End Select
			Case 23
				global_var_id% = KRL_PopInt()
				Select global_var_id%
					Default 
						KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the '2961' command set")
						Return 0
				End Select
			Case -1
				' Execution error
				KRL_ReportDebugError(KRL_GetLastErrorMsg())
				Return 0
			Case 256
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(ACos(fparam0#))
			Case 257
				sparam0$ = KRL_PopString()
				KRL_PushInt(Asc(sparam0$))
			Case 258
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(ASin(fparam0#))
			Case 259
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(ATan(fparam0#))
			Case 260
				fparam1# = KRL_PopFloat()
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(ATan2(fparam0#, fparam1#))
			Case 261
				iparam0% = KRL_PopInt()
				KRL_PushString(Bin(iparam0%))
			Case 262
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Ceil(fparam0#))
			Case 263
				iparam0% = KRL_PopInt()
				KRL_PushString(Chr(iparam0%))
			Case 264
				Cls()
			Case 265
				iparam1% = KRL_PopInt()
				sparam0$ = KRL_PopString()
				KRL_PushInt(Confirm(sparam0$, iparam1%))
			Case 266
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Cos(fparam0#))
			Case 267
				iparam2% = KRL_PopInt()
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				drawImage(TImage(KRL_Hnd2RealObj_(iparam0%)), iparam1%, iparam2%)
			Case 268
				iparam4% = KRL_PopInt()
				fparam3# = KRL_PopFloat()
				fparam2# = KRL_PopFloat()
				fparam1# = KRL_PopFloat()
				fparam0# = KRL_PopFloat()
				DrawLine(fparam0#, fparam1#, fparam2#, fparam3#, iparam4%)
			Case 269
				iparam5% = KRL_PopInt()
				iparam4% = KRL_PopInt()
				iparam3% = KRL_PopInt()
				iparam2% = KRL_PopInt()
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				drawMapAtHere(iparam0%, iparam1%, iparam2%, iparam3%, iparam4%, iparam5%)
			Case 270
				fparam3# = KRL_PopFloat()
				fparam2# = KRL_PopFloat()
				fparam1# = KRL_PopFloat()
				fparam0# = KRL_PopFloat()
				DrawOval(fparam0#, fparam1#, fparam2#, fparam3#)
			Case 271
				fparam3# = KRL_PopFloat()
				fparam2# = KRL_PopFloat()
				fparam1# = KRL_PopFloat()
				fparam0# = KRL_PopFloat()
				DrawRect(fparam0#, fparam1#, fparam2#, fparam3#)
			Case 272
				iparam7% = KRL_PopInt()
				iparam6% = KRL_PopInt()
				iparam5% = KRL_PopInt()
				iparam4% = KRL_PopInt()
				iparam3% = KRL_PopInt()
				iparam2% = KRL_PopInt()
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				drawSystemMapHere(system(KRL_Hnd2RealObj_(iparam0%)), iparam1%, iparam2%, iparam3%, iparam4%, iparam5%, iparam6%, iparam7%)
			Case 273
				fparam2# = KRL_PopFloat()
				fparam1# = KRL_PopFloat()
				sparam0$ = KRL_PopString()
				DrawText(sparam0$, fparam1#, fparam2#)
			Case 274
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Exp(fparam0#))
			Case 275
				iparam0% = KRL_PopInt()
				Flip(iparam0%)
			Case 276
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Floor(fparam0#))
			Case 277
				FlushKeys()
			Case 278
				FlushMouse()
			Case 279
				sparam0$ = KRL_PopString()
				KRL_PushInt(KRL_RealObj2Hnd_ (getSystemFromName(sparam0$), 0))
			Case 280
				iparam4% = KRL_PopInt()
				iparam3% = KRL_PopInt()
				iparam2% = KRL_PopInt()
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				Graphics(iparam0%, iparam1%, iparam2%, iparam3%, iparam4%)
			Case 281
				KRL_PushInt(GraphicsDepth())
			Case 282
				KRL_PushInt(GraphicsHeight())
			Case 283
				KRL_PushInt(GraphicsWidth())
			Case 284
				iparam0% = KRL_PopInt()
				KRL_PushString(Hex(iparam0%))
			Case 285
				HideMouse()
			Case 286
				iparam2% = KRL_PopInt()
				sparam1$ = KRL_PopString()
				sparam0$ = KRL_PopString()
				KRL_PushInt(Instr(sparam0$, sparam1$, iparam2%))
			Case 287
				iparam0% = KRL_PopInt()
				KRL_PushInt(KeyDown(iparam0%))
			Case 288
				iparam0% = KRL_PopInt()
				KRL_PushInt(KeyHit(iparam0%))
			Case 289
				iparam1% = KRL_PopInt()
				sparam0$ = KRL_PopString()
				KRL_PushString(Left(sparam0$, iparam1%))
			Case 290
				sparam0$ = KRL_PopString()
				KRL_PushInt(Len(sparam0$))
			Case 291
				sparam0$ = KRL_PopString()
				KRL_PushInt(KRL_RealObj2Hnd_ (Loadimage(sparam0$), 1))
			Case 292
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Log(fparam0#))
			Case 293
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Log10(fparam0#))
			Case 294
				sparam0$ = KRL_PopString()
				KRL_PushString(Lower(sparam0$))
			Case 295
				iparam1% = KRL_PopInt()
				sparam0$ = KRL_PopString()
				KRL_PushString(LSet(sparam0$, iparam1%))
			Case 296
				iparam2% = KRL_PopInt()
				iparam1% = KRL_PopInt()
				sparam0$ = KRL_PopString()
				KRL_PushString(Mid(sparam0$, iparam1%, iparam2%))
			Case 297
				KRL_PushInt(MilliSecs())
			Case 298
				iparam0% = KRL_PopInt()
				KRL_PushInt(MouseDown(iparam0%))
			Case 299
				iparam0% = KRL_PopInt()
				KRL_PushInt(MouseHit(iparam0%))
			Case 300
				KRL_PushInt(MouseX())
			Case 301
				KRL_PushInt(MouseY())
			Case 302
				KRL_PushInt(MouseZ())
			Case 303
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				MoveMouse(iparam0%, iparam1%)
			Case 304
				iparam1% = KRL_PopInt()
				sparam0$ = KRL_PopString()
				Notify(sparam0$, iparam1%)
			Case 305
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				Plot(iparam0%, iparam1%)
			Case 306
				sparam0$ = KRL_PopString()
				Print(sparam0$)
			Case 307
				iparam8% = KRL_PopInt()
				iparam7% = KRL_PopInt()
				iparam6% = KRL_PopInt()
				iparam5% = KRL_PopInt()
				sparam4$ = KRL_PopString()
				iparam3% = KRL_PopInt()
				iparam2% = KRL_PopInt()
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				qButton(iparam0%, iparam1%, iparam2%, iparam3%, sparam4$, iparam5%, iparam6%, iparam7%, iparam8%)
			Case 308
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				KRL_PushInt(Rand(iparam0%, iparam1%))
			Case 309
				sparam2$ = KRL_PopString()
				sparam1$ = KRL_PopString()
				sparam0$ = KRL_PopString()
				KRL_PushString(Replace(sparam0$, sparam1$, sparam2$))
			Case 310
				iparam1% = KRL_PopInt()
				sparam0$ = KRL_PopString()
				KRL_PushString(Right(sparam0$, iparam1%))
			Case 311
				fparam1# = KRL_PopFloat()
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Rnd(fparam0#, fparam1#))
			Case 312
				KRL_PushInt(RndSeed())
			Case 313
				iparam1% = KRL_PopInt()
				sparam0$ = KRL_PopString()
				KRL_PushString(RSet(sparam0$, iparam1%))
			Case 314
				iparam0% = KRL_PopInt()
				SeedRnd(iparam0%)
			Case 315
				fparam0# = KRL_PopFloat()
				setAlpha(fparam0#)
			Case 316
				iparam2% = KRL_PopInt()
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				SetClsColor(iparam0%, iparam1%, iparam2%)
			Case 317
				iparam2% = KRL_PopInt()
				iparam1% = KRL_PopInt()
				iparam0% = KRL_PopInt()
				SetColor(iparam0%, iparam1%, iparam2%)
			Case 318
				fparam1# = KRL_PopFloat()
				fparam0# = KRL_PopFloat()
				SetOrigin(fparam0#, fparam1#)
			Case 319
				fparam0# = KRL_PopFloat()
				setRotation(fparam0#)
			Case 320
				fparam1# = KRL_PopFloat()
				fparam0# = KRL_PopFloat()
				setScale(fparam0#, fparam1#)
			Case 321
				ShowMouse()
			Case 322
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Sin(fparam0#))
			Case 323
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Sqr(fparam0#))
			Case 324
				fparam0# = KRL_PopFloat()
				KRL_PushFloat(Tan(fparam0#))
			Case 325
				sparam0$ = KRL_PopString()
				KRL_PushInt(TextWidth(sparam0$))
			Case 326
				sparam0$ = KRL_PopString()
				KRL_PushString(Trim(sparam0$))
			Case 327
				sparam0$ = KRL_PopString()
				KRL_PushString(Upper(sparam0$))
			Case 328
				KRL_PushInt(WaitKey())
			Case 329
				KRL_PushInt(WaitMouse())
			Default 
				KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error : unknown command of id " + KRL_IntToStr(ret%) + ", the invoker seems to be out of sync with the '2961' command set")
				Return 0
		End Select
	Forever
End Function


Function KRL_FlushMem%(hContext% = 0)
	Local ret%
	Local hPrevCtxt%
	ret% = KRL_GarbageCollect_(hContext%)
	If ret% = -1 Then
		Return False
	Else
		If ret% = 1 Then
			hPrevCtxt% = KRL_GetSelectedContext()
			If hContext% = 0 Then
				hContext% = KRL_GetSelectedContext()
			End If
			KRL_SelectContext(hContext%)
			If (KRL_Invoke(False) = 0) Then
				KRL_SelectContext(hPrevCtxt%)
				Return False
			End If
			KRL_SelectContext(hPrevCtxt%)
			Return True
		End If
	End If
	Return True
End Function


Function KRL_FlushMemAll%(ignoreErrors% = False)
	Local count%
	Local i%
	Local hContext%
	Local ret%
	ret% = True
	count% = KRL_CountContexts()
	For i% = 0 To count% - 1
		hContext% = KRL_GetContext(i%)
		ret% = ret% And KRL_FlushMem(hContext%)
		If (ret% = 0) And (ignoreErrors% = 0) Then
			Return False
		End If
	Next
	Return ret%
End Function


Function KRL_MapModule%(hContext%, hModule%, bStartHalted% = False)
	Local hMainProgEntryPoint%
	Local hPrevContext%
	' Maps a module into a context
	' 	hContext : context to map the module in
	' 	hModule : the module to map
	' 	bStartHalted : in debug mode, start halted (in effect, add a breakpoint at the start of the main program)
	hPrevContext% = KRL_GetSelectedContext()

	If (KRL_SelectContext(hContext%) = 0) Then
		Return False
	End If

	If (KRL_MapModule_(hContext%, hModule%) = 0) Then
		KRL_SelectContext(hPrevContext%)
		Return False
	End If

	hMainProgEntryPoint% = KRL_FindEntryPoint(hContext%, hModule%, "_main")
	If (KRL_SelectEntryPoint(hMainProgEntryPoint%) = 0) Then
		KRL_SelectContext(hPrevContext%)
		Return False
	End If

	If bStartHalted% Then
		KRL_SetBreakPoint("", 0, True)
	End If
	If (KRL_Invoke() = 0) Then
		KRL_SelectContext(hPrevContext%)
		Return False
	End If
	' Pop the main program return value (which is always 0)
	KRL_PopInt()

	KRL_SelectContext(hPrevContext%)
	Return True
End Function


Function KRL_HELPER_LoadAndInvoke%(moduleFileName$, functionName$ = "_main", bEnableDebug% = False, bStartHalted% = False, bDynamic% = True)
	Local hEntryPoint%
	Local hModule%
	Local hContext%
	Local hPrevContext%

	hPrevContext% = KRL_GetSelectedContext()

	' We load the module
	hModule% = KRL_LoadModule(moduleFileName$)
	If hModule% = KRL_INVALID_MODULE% Then
		Return False
	End If

	' We create a new execution context. An execution context holds the current state of execution.
	hContext% = KRL_CreateContext(bDynamic%)
	If hContext% = KRL_INVALID_CONTEXT% Then
		KRL_ReleaseModule(hModule%)
		Return False
	End If

	' We select the current execution context
	If (KRL_SelectContext(hContext%) = 0) Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		Return False
	End If

	If bEnableDebug% Then
		KRL_StartDebug(hContext%)
	End If

	' ; We map the module into this context
	If (KRL_MapModule(hContext%, hModule%, bStartHalted%) = 0) Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		Return False
	End If

	' Do we just have to execute the main program? If so it's already done,
	' (by the mapping) so just return
	If KRL_StrIEq(functionName$, "_main") Or functionName$ = "" Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_SelectContext(hPrevContext%)
		Return True
	End If

	' We get an entry point handle for the function we want to execute
	hEntryPoint% = KRL_FindEntryPoint(hContext%, hModule%, functionName$)
	If hEntryPoint% = KRL_INVALID_ENTRY_POINT% Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_SelectContext(hPrevContext%)
		Return False
	End If

	' We select the entry point
	If (KRL_SelectEntryPoint(hEntryPoint%) = 0) Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_SelectContext(hPrevContext%)
		Return False
	End If

	' We run the code
	If (KRL_Invoke() = 0) Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_SelectContext(hPrevContext%)
		Return False
	End If

	KRL_ReleaseModule(hModule%)
	KRL_DeleteContext(hContext%)
	KRL_SelectContext(hPrevContext%)

	Return True
End Function


Function KRL_CreateContext%(bDynamic% = True)
	Local hContext%
	If KRL_gMainCmdSet_% = 0 Then
		KRL_gMainCmdSet_% = KRL_CreateCommandSet(KRL_MAIN_CMD_SET_DEF_$)
		If KRL_gMainCmdSet_% = 0 Then
			KRL_SetLastError(1, "Execution context creation failed : unable to create associated command set '2961" + "'. Reason : " + KRL_GetLastErrorMsg())
			Return 0
		End If
	End If
	hContext% = KRL_CreateUninitializedContext_(KRL_gMainCmdSet_%, "2961", bDynamic%, 2)
	KRL_SetClassDescendantCount_(hContext%, 0, 0)
	KRL_SetClassDescendantCount_(hContext%, 1, 0)
	Return hContext%
End Function


Function KRL_CreateInteractiveSession%(cmdSetName$, mainProgCode$ = "", bDynamic% = True)
	Local srcCode$
	Local session:KRL_TInteractiveSession
	session = New KRL_TInteractiveSession
	session.tmpModuleName1$ = ".test_interactive_console_tmp_old" + KRL_gInteractiveSessionCounter% + ".bbm"
	session.tmpModuleName2$ = ".test_interactive_console_tmp_new" + KRL_gInteractiveSessionCounter% + ".bbm"
	session.mainProgCode$ = mainProgCode$
	session.hCmdSet% = KRL_LoadCommandSet(cmdSetName$)
	srcCode$ = session.mainProgCode$ + "~n"+..
	"" + "Function UpdateConsole__()" + "~n"+..
	"" + "End Function"
	session.hModule% = KRL_CompileString(srcCode$, session.hCmdSet%, session.tmpModuleName1$, 3)
	session.hContext% = KRL_CreateContext(bDynamic%)
	KRL_MapModule(session.hContext%, session.hModule%)
	KRL_gInteractiveSessionCounter% = KRL_gInteractiveSessionCounter% + 1
	Return HandleFromObject (session)
End Function


Function KRL_UpdateInteractiveSession%(hSession% = 0, newSourceCode$)
	Local srcCode$
	Local hTmpModule%
	Local session:KRL_TInteractiveSession
	Local hEntryPoint%
	session = KRL_TInteractiveSession(HandleToObject(hSession%))
	If session = Null Then
		KRL_SetLastError(1, "Invalid session handle")
		Return KRL_INVALID_INT_SESSION%
	End If
	srcCode$ = session.mainProgCode$ + "~n"+..
	"" + "Function UpdateConsole__()" + "~n"+..
	"" + newSourceCode$ + "~n"+..
	"" + "End Function"
	hTmpModule% = KRL_CompileString(srcCode$, session.hCmdSet%, session.tmpModuleName2$, 3)
	If hTmpModule% = 0 Then
		Return False
	End If
	If (KRL_ReplaceModule(session.hModule%, hTmpModule%) = 0) Then
		Return False
	End If
	hEntryPoint% = KRL_FindEntryPoint(session.hContext%, session.hModule%, "UpdateConsole__")
	KRL_SelectContext(session.hContext%)
	KRL_SelectEntryPoint(hEntryPoint%)
	If KRL_Invoke() Then
		KRL_PopInt()
	End If
	Return True
End Function


Function KRL_DeleteInteractiveSession%(hSession% = 0)
	Local session:KRL_TInteractiveSession
	session = KRL_TInteractiveSession(HandleToObject(hSession%))
	If session <> Null Then
		If session.hContext% <> 0 Then
			KRL_DeleteContext(session.hContext%)
			session.hContext% = 0
			KRL_ReleaseModule(session.hModule%)
		End If
	End If
	Return True
End Function


Function KRL_HELPER_InterpretFile%(sourceFileName$, cmdSetFileName$, functionName$ = "_main", compilationFlags% = 0, bEnableDebug% = False, bStartHalted% = False, bDynamic% = True)
	Local hEntryPoint%
	Local hModule%
	Local hContext%
	Local hCommandSet%
	Local hPrevContext%

	hPrevContext% = KRL_GetSelectedContext()

	' We load the '2961' command set
	hCommandSet% = KRL_LoadCommandSet(cmdSetFileName$)
	If hCommandSet% = KRL_INVALID_CMD_SET% Then
		Return False
	End If

	' We compile the temporary file
	hModule% = KRL_CompileFile(sourceFileName$, hCommandSet%, "___tmp_mod___" + KRL_IntToStr(KRL_TempModuleCounter%) + ".bbm", compilationFlags%)
	If hModule% = KRL_INVALID_MODULE% Then
		KRL_DeleteCommandSet(hCommandSet%)
		Return False
	End If

	KRL_TempModuleCounter% = KRL_TempModuleCounter% + 1

	' We create a context
	hContext% = KRL_CreateContext(bDynamic%)
	If hContext% = KRL_INVALID_CONTEXT% Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteCommandSet(hCommandSet%)
		Return False
	End If

	' We Select the context
	If (KRL_SelectContext(hContext%) = 0) Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_DeleteCommandSet(hCommandSet%)
		Return False
	End If

	If bEnableDebug% Then
		KRL_StartDebug(hContext%)
	End If

	' We map the module
	If (KRL_MapModule(hContext%, hModule%, bStartHalted%) = 0) Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_DeleteCommandSet(hCommandSet%)
		Return False
	End If

	' Do we just have to execute the main program? If so it's already done,
	' (by the mapping) so just return
	If KRL_StrIEq(functionName$, "_main") Or functionName$ = "" Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_DeleteCommandSet(hCommandSet%)
		KRL_SelectContext(hPrevContext%)
		Return True
	End If

	' We get the entry point
	hEntryPoint% = KRL_FindEntryPoint(hContext%, hModule%, functionName$)
	If hEntryPoint% = KRL_INVALID_ENTRY_POINT% Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_DeleteCommandSet(hCommandSet%)
		KRL_SelectContext(hPrevContext%)
		Return False
	End If

	' We select the entry point
	If (KRL_SelectEntryPoint(hEntryPoint%) = 0) Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_DeleteCommandSet(hCommandSet%)
		KRL_SelectContext(hPrevContext%)
		Return False
	End If

	' We execute the code
	If (KRL_Invoke() = 0) Then
		KRL_ReleaseModule(hModule%)
		KRL_DeleteContext(hContext%)
		KRL_DeleteCommandSet(hCommandSet%)
		KRL_SelectContext(hPrevContext%)
		Return False
	End If

	KRL_ReleaseModule(hModule%)
	KRL_DeleteContext(hContext%)
	KRL_DeleteCommandSet(hCommandSet%)
	KRL_SelectContext(hPrevContext%)

	Return True
End Function


Function KRL_Push_system%(t:system)
	' Pushes on the execution stack an instance of type system
	KRL_PushInt(KRL_RealObj2Hnd_ (t, 0))
	Return True
End Function


Function KRL_Pop_system:system()
	' Pops from the execution stack an instance of type system
	Return system(KRL_Hnd2RealObj_(KRL_PopInt()))
End Function


Function KRL_Push_TImage%(t:TImage)
	' Pushes on the execution stack an instance of type TImage
	KRL_PushInt(KRL_RealObj2Hnd_ (t, 1))
	Return True
End Function


Function KRL_Pop_TImage:TImage()
	' Pops from the execution stack an instance of type TImage
	Return TImage(KRL_Hnd2RealObj_(KRL_PopInt()))
End Function


Function KRL_GetCallByNameEntryPoint_%(hContext__% = 0, modName__$, funcName__$)
	Local hModule%
	If hContext__% = KRL_INVALID_CONTEXT% Then
		hContext__% = KRL_GetSelectedContext()
	End If
	If modName__$ = "" Then
		hModule% = KRL_GetMappedModule(hContext__%, KRL_CountMappedModules(hContext__%) - 1)
	Else
		hModule% = KRL_FindMappedModule(hContext__%, modName__$)
	End If
	Return KRL_FindEntryPoint(hContext__%, hModule%, funcName__$)
End Function


