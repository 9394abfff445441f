! The export records through gfortran's own run time, the reference for the
! result writers. Modes:
!   ascii W IN   IN holds N and then N default-integer bit patterns of
!                default reals; the reals are written to standard output as
!                one record whose format is built from N at run time:
!                (N(1X,EW.14)).
!   binary N K PATH  reads K unformatted sequential records of N default
!                reals from PATH and prints each value's bit pattern (I12),
!                one a line; "BAD" when a record cannot be read.
program export_oracle
  implicit none
  character(len=16) :: mode, arg
  character(len=512) :: path
  character(len=10) :: count
  character(len=64) :: fmt
  integer :: n, k, w, i, j, ios
  integer, allocatable :: bits(:)
  real, allocatable :: values(:)

  call get_command_argument(1, mode)
  if (mode == 'ascii') then
    call get_command_argument(2, arg)
    read (arg, *) w
    call get_command_argument(3, path)
    open (10, file=trim(path), status='old')
    read (10, *) n
    allocate (bits(n), values(n))
    read (10, *) bits
    close (10)
    values = transfer(bits, values)
    write (count, '(I10)') n
    count = adjustl(count)
    if (w == 20) then
      fmt = '(' // trim(count) // '(1X,E20.14))'
    else
      fmt = '(' // trim(count) // '(1X,E21.14))'
    end if
    write (*, fmt) values
  else
    call get_command_argument(2, arg)
    read (arg, *) n
    call get_command_argument(3, arg)
    read (arg, *) k
    call get_command_argument(4, path)
    allocate (values(n), bits(n))
    open (10, file=trim(path), form='unformatted', access='sequential', status='old')
    do j = 1, k
      read (10, iostat=ios) values
      if (ios /= 0) then
        print '(A)', 'BAD'
        stop
      end if
      bits = transfer(values, bits)
      do i = 1, n
        print '(I12)', bits(i)
      end do
    end do
    close (10)
  end if
end program export_oracle
